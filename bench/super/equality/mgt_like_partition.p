% Every element belongs to exactly one class of a partition given by a
% class function; members of a class share it.
fof(class_member, axiom, ! [X, C] : (in(X, C) <=> (class(C) & cls(X) = C))).
fof(class_of, axiom, ! [X] : class(cls(X))).
fof(goal, conjecture, ! [X, Y] : ((in(X, cls(Y)) & in(Y, cls(X))) => cls(X) = cls(Y))).
