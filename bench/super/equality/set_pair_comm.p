% The unordered pair does not depend on the order of its elements.
fof(extensionality, axiom, ! [A, B] : (A = B <=> ! [X] : (member(X, A) <=> member(X, B)))).
fof(pair, axiom, ! [X, Y, Z] : (member(Z, pair(X, Y)) <=> (Z = X | Z = Y))).
fof(goal, conjecture, ! [X, Y] : pair(X, Y) = pair(Y, X)).
