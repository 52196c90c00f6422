% S K K behaves as the identity combinator.
cnf(s, axiom, app(app(app(s, X), Y), Z) = app(app(X, Z), app(Y, Z))).
cnf(k, axiom, app(app(k, X), Y) = X).
cnf(goal, negated_conjecture, app(app(app(s, k), k), a) != a).
