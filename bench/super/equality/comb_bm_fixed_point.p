% With the composition combinator B and the self-application combinator M,
% every f has a fixed point (M (B f M) is one): the goal has a variable.
cnf(b, axiom, app(app(app(b, X), Y), Z) = app(X, app(Y, Z))).
cnf(m, axiom, app(m, X) = app(X, X)).
cnf(goal, negated_conjecture, app(f, Y) != Y).
