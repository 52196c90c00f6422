% A monoid in which every element has a left inverse: the left inverse is
% also a right inverse, stated with quantifiers.
fof(assoc, axiom, ! [X, Y, Z] : mult(mult(X, Y), Z) = mult(X, mult(Y, Z))).
fof(identity, axiom, ! [X] : (mult(e, X) = X & mult(X, e) = X)).
fof(inverse, axiom, ! [X] : ? [Y] : mult(Y, X) = e).
fof(goal, conjecture, ! [X] : ? [Y] : (mult(X, Y) = e & mult(Y, X) = e)).
