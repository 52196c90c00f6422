% In a group where x^3 = e, the commutator [[x,y],y] is trivial.
cnf(left_identity, axiom, mult(e, X) = X).
cnf(left_inverse, axiom, mult(inv(X), X) = e).
cnf(associativity, axiom, mult(mult(X, Y), Z) = mult(X, mult(Y, Z))).
cnf(cube, axiom, mult(X, mult(X, X)) = e).
cnf(commutator, axiom, comm(X, Y) = mult(inv(X), mult(inv(Y), mult(X, Y)))).
cnf(goal, negated_conjecture, comm(comm(a, b), b) != e).
