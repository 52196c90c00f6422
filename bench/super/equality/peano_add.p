% Addition on numerals: two plus two is four, and four minus one is three.
fof(add_zero, axiom, ! [X] : add(X, zero) = X).
fof(add_succ, axiom, ! [X, Y] : add(X, s(Y)) = s(add(X, Y))).
fof(pred, axiom, ! [X] : p(s(X)) = X).
fof(succ_injective, axiom, ! [X, Y] : (s(X) = s(Y) => X = Y)).
fof(goal, conjecture, (add(s(s(zero)), s(s(zero))) = s(s(s(s(zero)))) & p(add(s(s(zero)), s(s(zero)))) = s(s(s(zero))))).
