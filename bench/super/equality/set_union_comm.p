% Union is commutative, by extensionality.
fof(extensionality, axiom, ! [A, B] : (A = B <=> ! [X] : (member(X, A) <=> member(X, B)))).
fof(union, axiom, ! [A, B, X] : (member(X, union(A, B)) <=> (member(X, A) | member(X, B)))).
fof(goal, conjecture, ! [A, B] : union(A, B) = union(B, A)).
