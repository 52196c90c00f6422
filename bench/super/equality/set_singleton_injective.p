% Equal singletons have equal elements.
fof(extensionality, axiom, ! [A, B] : (A = B <=> ! [X] : (member(X, A) <=> member(X, B)))).
fof(singleton, axiom, ! [X, Y] : (member(X, singleton(Y)) <=> X = Y)).
fof(goal, conjecture, ! [X, Y] : (singleton(X) = singleton(Y) => X = Y)).
