% In a total order, max is commutative and associative.
fof(refl, axiom, ! [X] : le(X, X)).
fof(antisym, axiom, ! [X, Y] : ((le(X, Y) & le(Y, X)) => X = Y)).
fof(trans, axiom, ! [X, Y, Z] : ((le(X, Y) & le(Y, Z)) => le(X, Z))).
fof(total, axiom, ! [X, Y] : (le(X, Y) | le(Y, X))).
fof(max1, axiom, ! [X, Y] : (le(X, Y) => max(X, Y) = Y)).
fof(max2, axiom, ! [X, Y] : (~ le(X, Y) => max(X, Y) = X)).
fof(goal, conjecture, ! [X, Y, Z] : (max(X, Y) = max(Y, X) & max(max(X, Y), Z) = max(X, max(Y, Z)))).
