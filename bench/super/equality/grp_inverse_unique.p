% In a group given by a left identity and left inverses, an element whose
% product with a is the identity is a's inverse.
cnf(left_identity, axiom, mult(e, X) = X).
cnf(left_inverse, axiom, mult(inv(X), X) = e).
cnf(associativity, axiom, mult(mult(X, Y), Z) = mult(X, mult(Y, Z))).
cnf(hypothesis, hypothesis, mult(a, b) = e).
cnf(goal, negated_conjecture, b != inv(a)).
