% With C, W and K: W K duplicates its argument into K, which drops the
% copy, so W K x = x.
cnf(c, axiom, app(app(app(c, X), Y), Z) = app(app(X, Z), Y)).
cnf(w, axiom, app(app(w, X), Y) = app(app(X, Y), Y)).
cnf(k, axiom, app(app(k, X), Y) = X).
cnf(goal, negated_conjecture, app(app(w, k), a) != a).
