% The composite of injective functions is injective.
fof(compose, axiom, ! [X] : h(X) = f(g(X))).
fof(f_injective, axiom, ! [X, Y] : (f(X) = f(Y) => X = Y)).
fof(g_injective, axiom, ! [X, Y] : (g(X) = g(Y) => X = Y)).
fof(goal, conjecture, ! [X, Y] : (h(X) = h(Y) => X = Y)).
