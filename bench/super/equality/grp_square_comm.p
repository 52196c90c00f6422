% A group in which every element is its own inverse is commutative.
cnf(left_identity, axiom, mult(e, X) = X).
cnf(left_inverse, axiom, mult(inv(X), X) = e).
cnf(associativity, axiom, mult(mult(X, Y), Z) = mult(X, mult(Y, Z))).
cnf(square, axiom, mult(X, X) = e).
cnf(goal, negated_conjecture, mult(a, b) != mult(b, a)).
