% A subset of B is a member of the power set of B, and B is a member of it.
fof(subset, axiom, ! [A, B] : (subset(A, B) <=> ! [X] : (member(X, A) => member(X, B)))).
fof(power, axiom, ! [A, B] : (member(A, power(B)) <=> subset(A, B))).
fof(inter, axiom, ! [A, B, X] : (member(X, inter(A, B)) <=> (member(X, A) & member(X, B)))).
fof(goal, conjecture, ! [A, B] : (member(inter(A, B), power(A)) & member(B, power(B)))).
