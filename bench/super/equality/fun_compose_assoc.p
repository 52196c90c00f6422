% Composition of functions is associative, by function extensionality.
fof(extensionality, axiom, ! [F, G] : ((! [X] : apply(F, X) = apply(G, X)) => F = G)).
fof(compose, axiom, ! [F, G, X] : apply(compose(F, G), X) = apply(F, apply(G, X))).
fof(goal, conjecture, ! [F, G, H] : compose(F, compose(G, H)) = compose(compose(F, G), H)).
