% A ring whose elements are idempotent is commutative.
cnf(add_assoc, axiom, add(add(X, Y), Z) = add(X, add(Y, Z))).
cnf(add_comm, axiom, add(X, Y) = add(Y, X)).
cnf(add_zero, axiom, add(zero, X) = X).
cnf(add_inverse, axiom, add(neg(X), X) = zero).
cnf(mul_assoc, axiom, mul(mul(X, Y), Z) = mul(X, mul(Y, Z))).
cnf(distrib_left, axiom, mul(X, add(Y, Z)) = add(mul(X, Y), mul(X, Z))).
cnf(distrib_right, axiom, mul(add(X, Y), Z) = add(mul(X, Z), mul(Y, Z))).
cnf(idempotent, axiom, mul(X, X) = X).
cnf(goal, negated_conjecture, mul(a, b) != mul(b, a)).
