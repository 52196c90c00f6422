/*
 * Builds the captions, questions and long help and about texts of the user interface. Each
 * function returns a new QString and keeps no state, so they can be called in any order. Texts
 * with Czech letters pass through QString::fromUtf8 and therefore rely on the literals being
 * compiled as UTF-8, while pure ASCII pieces use QStringLiteral. Titles that show a file put its
 * path in square brackets after a fixed prefix.
 */
#include "texts.h"

namespace tolvar::editor {

QString app_title() { return QStringLiteral("TolvarEd"); }

// The path is joined on rather than substituted with arg(), so it appears exactly as given, even
// if it contains a percent sign. For "a.in" the result is "TolvarEd [a.in]".
QString opened_title(const QString& path) {
  return QStringLiteral("TolvarEd [") + path + QLatin1Char(']');
}

// The prefix differs from opened_title(): "a.in" gives "Editor for TOLVAR [a.in]" here. Code that
// looks at a title can't count on one common prefix.
QString saved_as_title(const QString& path) {
  return QStringLiteral("Editor for TOLVAR [") + path + QLatin1Char(']');
}

QString viewer_title() { return QString::fromUtf8("Výsledky..."); }

// Extends viewer_title(), dots included, so "a.txt" gives "Výsledky... [a.txt]" and a change of
// the base title carries over.
QString viewer_saved_title(const QString& path) {
  return viewer_title() + QStringLiteral(" [") + path + QLatin1Char(']');
}

QString help_title() { return QString::fromUtf8("Nápověda k programu TOLVAR..."); }
QString viewer_choice_title() { return QString::fromUtf8("Zobrazení výsledků"); }
// temp_refusal_message() names a menu entry with these same words in a literal of its own, so a
// new wording has to be made in both places.
QString working_dir_title() { return QString::fromUtf8("Pracovní adresář"); }

QString question_caption() { return QStringLiteral("Dotaz..."); }

// Worded so that a yes means saving; the code that reads the answer depends on that sense.
QString question_text() {
  return QString::fromUtf8(
      "V editovaném textu došlo k změnám.\r\n\nPřejete si tyto změny uložit do souboru ?");
}

// Here a yes covers two things at once, stopping the computation and closing the editor, so the
// caller must not treat it as just one of them.
QString stop_question_text() {
  return QString::fromUtf8(
      "TOLVAR ještě pracuje na úloze.\n\nPřejete si výpočet zastavit a editor zavřít ?");
}

QString about_caption() { return QStringLiteral("Info o editoru"); }

// The prover's version number is part of the literal and isn't taken from the prover, so it has to
// be edited by hand when that changes.
QString about_text() {
  return QString::fromUtf8(
      "TolvarEd\n"
      "editor úloh pro dokazovač TOLVAR 3.0.4\n"
      "\n"
      "Autoři: vývojáři projektu Tolvar.\n"
      "Editor vznikl spolu s dokazovačem TOLVAR, saturačním dokazovačem\n"
      "pro predikátovou logiku prvního řádu s rovností, jako jeho\n"
      "uživatelské rozhraní: úlohu napíšete nebo otevřete, spustíte\n"
      "dokazovač a přečtete si jeho protokol.");
}

// The tables are aligned with spaces, so they line up only in a fixed-pitch font. Count
// characters, not bytes, when editing: an accented letter takes two bytes in the source but one
// column on screen. The defaults are typed in by hand and must be kept equal to the prover's. In
// the sample job the claim is negated in the sos list: pes(alik) gives savec(alik), then
// zvire(alik), which contradicts -zvire(alik). Its uppercase X is a variable only because
// prolog_style_variables is set first, so that line must stay with the example.
QString help_text() {
  return QString::fromUtf8(
      "+--------------------------------------------------------------------+\n"
      "|                 Stručná nápověda k programu TOLVAR                 |\n"
      "+--------------------------------------------------------------------+\n"
      "\n"
      "Úplný popis vstupního jazyka najdete v souboru README projektu Tolvar.\n"
      "\n"
      "1. Speciální znaky vstupního souboru\n"
      "====================================\n"
      "\n"
      "Logické spojky:\n"
      "  znak   význam        příklad\n"
      "  -      negace        -p(x)\n"
      "  &      konjunkce     p(x) & q(x)\n"
      "  |      disjunkce     p(x) | q(x)\n"
      "  ->     implikace     p(x) -> q(x)\n"
      "  <->    ekvivalence   p(x) <-> q(x)\n"
      "\n"
      "Kvantifikátory:\n"
      "  all      obecný        all x (p(x) -> q(x))\n"
      "  exists   existenční    exists y (r(y) & s(y))\n"
      "\n"
      "Další znaky:\n"
      "  .      ukončuje každou formuli, klauzuli i příkaz\n"
      "  %      začíná komentář, který sahá do konce řádku\n"
      "  =      rovnost:             x = y\n"
      "  !=     negace rovnosti:     x != y   (totéž jako -(x = y))\n"
      "\n"
      "2. Doporučená stavba vstupního souboru\n"
      "======================================\n"
      "\n"
      "Nejprve nastavení přepínačů a parametrů (set, clear, assign),\n"
      "potom seznamy klauzulí (list) a formulí (formula_list).\n"
      "Každý seznam končí řádkem end_of_list.\n"
      "\n"
      "Příklad úlohy:\n"
      "\n"
      "  % proměnné se píší velkým písmenem\n"
      "  set(prolog_style_variables).\n"
      "  % pravidlo binární rezoluce\n"
      "  set(binary_res).\n"
      "  % nejvýše 60 sekund hledání\n"
      "  assign(max_seconds, 60).\n"
      "\n"
      "  % předpoklady\n"
      "  formula_list(usable).\n"
      "  all X (pes(X) -> savec(X)).     % každý pes je savec\n"
      "  all X (savec(X) -> zvire(X)).   % každý savec je zvíře\n"
      "  pes(alik).                      % Alík je pes\n"
      "  end_of_list.\n"
      "\n"
      "  % negace dokazovaného tvrzení \"Alík je zvíře\"\n"
      "  formula_list(sos).\n"
      "  -zvire(alik).\n"
      "  end_of_list.\n"
      "\n"
      "3. Přepínače (set(jméno). zapne, clear(jméno). vypne)\n"
      "=====================================================\n"
      "\n"
      "  přepínač                výchozí   význam\n"
      "  auto                    vypnut    automatická volba strategie\n"
      "  binary_res              vypnut    binární rezoluce\n"
      "  hyper_res               vypnut    hyperrezoluce\n"
      "  ur_res                  vypnut    UR-rezoluce\n"
      "  para_into               vypnut    paramodulace do vybrané klauzule\n"
      "  para_from               vypnut    paramodulace z vybrané klauzule\n"
      "  demod_inf               vypnut    demodulace jako odvozovací pravidlo\n"
      "  unit_deletion           vypnut    odstraňování literálů jednotkovými\n"
      "                                    klauzulemi\n"
      "  for_sub                 zapnut    dopředné pohlcování (subsumpce)\n"
      "  back_sub                zapnut    zpětné pohlcování (subsumpce)\n"
      "  factor                  vypnut    faktorizace\n"
      "  prolog_style_variables  vypnut    proměnné začínají velkým písmenem\n"
      "  print_kept              zapnut    výpis ponechaných klauzulí\n"
      "\n"
      "Ostatní přepínače popisuje příručka programu (README projektu).\n"
      "\n"
      "4. Parametry (assign(jméno, hodnota).)\n"
      "======================================\n"
      "\n"
      "  parametr      výchozí   význam\n"
      "  max_seconds   -1        nejdelší doba hledání v sekundách\n"
      "  max_gen       -1        nejvýše tolik vygenerovaných klauzulí\n"
      "  max_kept      -1        nejvýše tolik ponechaných klauzulí\n"
      "  max_given     -1        nejvýše tolik vybraných klauzulí\n"
      "  max_mem       -1        nejvýše tolik kilobajtů paměti\n"
      "  max_proofs    1         po tolika důkazech hledání skončí\n"
      "\n"
      "Hodnota -1 znamená bez omezení.  Ostatní parametry popisuje\n"
      "příručka programu (README projektu).\n");
}

}  // namespace tolvar::editor
