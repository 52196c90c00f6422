% The inverse of the inverse of a relation is the relation.
fof(extensionality, axiom, ! [R, S] : ((! [X, Y] : (holds(R, X, Y) <=> holds(S, X, Y))) => R = S)).
fof(inverse, axiom, ! [R, X, Y] : (holds(inverse(R), X, Y) <=> holds(R, Y, X))).
fof(goal, conjecture, ! [R] : inverse(inverse(R)) = R).
