% In a lattice where meet distributes over join, join distributes over meet.
cnf(meet_comm, axiom, meet(X, Y) = meet(Y, X)).
cnf(join_comm, axiom, join(X, Y) = join(Y, X)).
cnf(meet_assoc, axiom, meet(meet(X, Y), Z) = meet(X, meet(Y, Z))).
cnf(join_assoc, axiom, join(join(X, Y), Z) = join(X, join(Y, Z))).
cnf(absorb_meet, axiom, meet(X, join(X, Y)) = X).
cnf(absorb_join, axiom, join(X, meet(X, Y)) = X).
cnf(distrib, axiom, meet(X, join(Y, Z)) = join(meet(X, Y), meet(X, Z))).
cnf(goal, negated_conjecture, join(a, meet(b, c)) != meet(join(a, b), join(a, c))).
