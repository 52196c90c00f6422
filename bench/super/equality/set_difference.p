% A \ (A \ B) is A intersected with B.
fof(extensionality, axiom, ! [A, B] : (A = B <=> ! [X] : (member(X, A) <=> member(X, B)))).
fof(inter, axiom, ! [A, B, X] : (member(X, inter(A, B)) <=> (member(X, A) & member(X, B)))).
fof(difference, axiom, ! [A, B, X] : (member(X, minus(A, B)) <=> (member(X, A) & ~ member(X, B)))).
fof(goal, conjecture, ! [A, B] : minus(A, minus(A, B)) = inter(A, B)).
