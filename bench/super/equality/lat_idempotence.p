% Absorption gives idempotence in a lattice.
cnf(absorb1, axiom, meet(X, join(X, Y)) = X).
cnf(absorb2, axiom, join(X, meet(X, Y)) = X).
cnf(comm_meet, axiom, meet(X, Y) = meet(Y, X)).
cnf(comm_join, axiom, join(X, Y) = join(Y, X)).
cnf(goal, negated_conjecture, join(a, a) != a).
