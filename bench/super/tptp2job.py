#!/usr/bin/env python3
"""Turns a TPTP problem (fof/cnf, includes resolved) into a Tolvar job.

    tptp2job.py PROBLEM TPTP_ROOT [OPTION_LINE...]

Axioms and hypotheses go into formula_list(usable) (cnf clauses into
list(usable)), the negated conjecture into formula_list(sos).  The option
lines are written first; with set(auto) every clause goes to usable, as the
automatic mode wants.  Exit 2 when the problem uses what the job
language cannot say here (tff/thf, arithmetic).  A benchmark helper only:
the product's own TPTP front end is built elsewhere.
"""
import os
import re
import sys

TOKEN = re.compile(r"\s*(%[^\n]*|/\*.*?\*/|'(?:[^'\\]|\\.)*'|\"(?:[^\"\\]|\\.)*\"|<=>|<~>|=>|<=|~\||~&|!=|\$?[A-Za-z0-9_]+|[(),.\[\]:!?~&|=])", re.S)


class Unsupported(Exception):
    pass


def tokens(text):
    out = []
    i = 0
    while i < len(text):
        m = TOKEN.match(text, i)
        if not m:
            if text[i:].strip() == "":
                break
            raise Unsupported("cannot read at: " + text[i:i + 30])
        i = m.end()
        t = m.group(1)
        if t.startswith("%") or t.startswith("/*"):
            continue
        out.append(t)
    return out


class Parser:
    def __init__(self, toks):
        self.t = toks
        self.i = 0

    def peek(self):
        return self.t[self.i] if self.i < len(self.t) else None

    def take(self, want=None):
        tok = self.peek()
        if want is not None and tok != want:
            raise Unsupported("expected %s, got %s" % (want, tok))
        self.i += 1
        return tok

    def name(self, tok):
        if tok.startswith("'"):
            inner = tok[1:-1]
            if re.fullmatch(r"[a-z][A-Za-z0-9_]*", inner):
                return inner
            return "q_" + re.sub(r"[^A-Za-z0-9_]", "_", inner)
        if tok.startswith("$"):
            if tok in ("$true", "$false"):
                return tok
            raise Unsupported("defined symbol " + tok)
        if tok[0].isdigit():
            return "n" + tok
        return tok

    def term(self):
        tok = self.take()
        if tok[0].isupper() or tok[0] == "_":
            return ("var", tok)
        f = self.name(tok)
        args = []
        if self.peek() == "(":
            self.take("(")
            args.append(self.term())
            while self.peek() == ",":
                self.take(",")
                args.append(self.term())
            self.take(")")
        return ("fn", f, args)

    def atom(self):
        left = self.term()
        if self.peek() == "=":
            self.take()
            return ("eq", left, self.term())
        if self.peek() == "!=":
            self.take()
            return ("not", ("eq", left, self.term()))
        if left[0] == "var":
            raise Unsupported("variable as atom")
        return ("atom", left)

    def unary(self):
        tok = self.peek()
        if tok == "~":
            self.take()
            return ("not", self.unary())
        if tok in ("!", "?"):
            self.take()
            self.take("[")
            vs = [self.take()]
            while self.peek() == ",":
                self.take(",")
                vs.append(self.take())
            self.take("]")
            self.take(":")
            return ("all" if tok == "!" else "ex", vs, self.unary())
        if tok == "(":
            self.take("(")
            f = self.formula()
            self.take(")")
            return f
        return self.atom()

    def formula(self):
        left = self.unary()
        tok = self.peek()
        if tok in ("&", "|"):
            parts = [left]
            while self.peek() == tok:
                self.take()
                parts.append(self.unary())
            return ("and" if tok == "&" else "or", parts)
        if tok in ("=>", "<=", "<=>", "<~>", "~|", "~&"):
            self.take()
            right = self.unary()
            if tok == "=>":
                return ("imp", left, right)
            if tok == "<=":
                return ("imp", right, left)
            if tok == "<=>":
                return ("iff", left, right)
            if tok == "<~>":
                return ("not", ("iff", left, right))
            if tok == "~|":
                return ("not", ("or", [left, right]))
            return ("not", ("and", [left, right]))
        return left


def show_term(t):
    if t[0] == "var":
        return "V" + t[1]
    if not t[2]:
        return t[1]
    return t[1] + "(" + ",".join(show_term(a) for a in t[2]) + ")"


def show(f):
    k = f[0]
    if k == "atom":
        a = f[1]
        if a[1] == "$true":
            return "(p_true | -p_true)"
        if a[1] == "$false":
            return "(p_true & -p_true)"
        return show_term(a)
    if k == "eq":
        return "(" + show_term(f[1]) + " = " + show_term(f[2]) + ")"
    if k == "not":
        return "-(" + show(f[1]) + ")"
    if k in ("and", "or"):
        op = " & " if k == "and" else " | "
        return "(" + op.join(show(p) for p in f[1]) + ")"
    if k == "imp":
        return "(" + show(f[1]) + " -> " + show(f[2]) + ")"
    if k == "iff":
        return "(" + show(f[1]) + " <-> " + show(f[2]) + ")"
    if k in ("all", "ex"):
        q = "all" if k == "all" else "exists"
        return "(" + q + " " + " ".join("V" + v for v in f[1]) + " " + show(f[2]) + ")"
    raise Unsupported(k)


def has_eq(f):
    if f[0] == "eq":
        return True
    if f[0] == "atom":
        return False
    if f[0] == "not":
        return has_eq(f[1])
    if f[0] in ("and", "or"):
        return any(has_eq(p) for p in f[1])
    if f[0] in ("imp", "iff"):
        return has_eq(f[1]) or has_eq(f[2])
    return has_eq(f[2])


def read_problem(path, root, out, seen):
    text = open(path, encoding="utf-8", errors="replace").read()
    p = Parser(tokens(text))
    while p.peek() is not None:
        kind = p.take()
        p.take("(")
        if kind == "include":
            inc = p.take()[1:-1]
            p.take(")")
            p.take(".")
            full = os.path.join(root, inc)
            if not os.path.exists(full):
                full = os.path.join(os.path.dirname(path), inc)
            if not os.path.exists(full):
                raise Unsupported("missing include " + inc)
            if full not in seen:
                seen.add(full)
                read_problem(full, root, out, seen)
            continue
        if kind not in ("fof", "cnf"):
            raise Unsupported(kind)
        p.take()  # name
        p.take(",")
        role = p.take()
        p.take(",")
        f = p.formula()
        while p.peek() != ".":
            p.take()
        p.take(".")
        out.append((kind, role, f))


def main():
    path, root = sys.argv[1], sys.argv[2]
    options = sys.argv[3:]
    items = []
    try:
        read_problem(path, root, items, set())
    except Unsupported as e:
        sys.stderr.write("unsupported: %s\n" % e)
        sys.exit(2)
    usable, sos, cnf_usable = [], [], []
    eq = False
    for kind, role, f in items:
        eq = eq or has_eq(f)
        if kind == "cnf":
            # Literals of a clause joined by |; variables are free.
            lits = f[1] if f[0] == "or" else [f]
            text = " | ".join(show(l) for l in lits)
            (sos if role == "negated_conjecture" else cnf_usable).append(text)
        elif role == "conjecture":
            sos.append("-(" + show(f) + ")")
        else:
            usable.append(show(f))
    if "set(auto)." in options:
        # The automatic mode takes every clause in usable and chooses sos
        # itself.
        usable += [x for x in sos if x.startswith("-(")]
        cnf_usable += [x for x in sos if not x.startswith("-(")]
        sos = []
    lines = ["set(prolog_style_variables)."] + options
    if usable:
        lines += ["formula_list(usable)."] + [u + "." for u in usable] + ["end_of_list."]
    fof_sos = [s for s in sos if s.startswith("-(")] if any(k == "fof" for k, _, _ in items) else []
    cnf_sos = [s for s in sos if s not in fof_sos]
    if cnf_usable:
        lines += ["list(usable)."] + [c + "." for c in cnf_usable] + ["end_of_list."]
    if fof_sos:
        lines += ["formula_list(sos)."] + [s + "." for s in fof_sos] + ["end_of_list."]
    if cnf_sos:
        lines += ["list(sos)."] + [c + "." for c in cnf_sos] + ["end_of_list."]
    sys.stdout.write("\n".join(lines) + "\n")
    sys.stderr.write("equality: %s\n" % ("yes" if eq else "no"))


if __name__ == "__main__":
    main()
