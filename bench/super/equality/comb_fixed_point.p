% With S, K and a combinator that doubles its argument, a fixed point of
% every term exists: the goal names one through the definitions.
cnf(s, axiom, app(app(app(s, X), Y), Z) = app(app(X, Z), app(Y, Z))).
cnf(k, axiom, app(app(k, X), Y) = X).
cnf(m_def, axiom, m = app(app(s, app(app(s, app(k, s)), k)), app(app(s, app(app(s, app(k, s)), k)), app(k, k)))).
cnf(l_def, axiom, l = app(app(s, app(k, f)), app(app(s, app(app(s, k), k)), app(app(s, k), k)))).
cnf(goal, negated_conjecture, app(l, l) != app(f, app(l, l))).
