% Intersection distributes over union.
fof(extensionality, axiom, ! [A, B] : (A = B <=> ! [X] : (member(X, A) <=> member(X, B)))).
fof(union, axiom, ! [A, B, X] : (member(X, union(A, B)) <=> (member(X, A) | member(X, B)))).
fof(inter, axiom, ! [A, B, X] : (member(X, inter(A, B)) <=> (member(X, A) & member(X, B)))).
fof(goal, conjecture, ! [A, B, C] : inter(A, union(B, C)) = union(inter(A, B), inter(A, C))).
