% Sets that are subsets of each other are equal; the empty set is unique.
fof(extensionality, axiom, ! [A, B] : (A = B <=> ! [X] : (member(X, A) <=> member(X, B)))).
fof(subset, axiom, ! [A, B] : (subset(A, B) <=> ! [X] : (member(X, A) => member(X, B)))).
fof(empty, axiom, ! [X] : ~ member(X, empty)).
fof(goal, conjecture, ! [A] : (subset(A, empty) => A = empty)).
