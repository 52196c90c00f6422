// The proof view ("Zobrazit > Důkaz"): the proof of the last run as a
// graph.  The library hands over the proof as DOT text; Graphviz's `dot`
// draws it as SVG, which is shown zoomable (Ctrl+wheel, +, -) and
// scrollable.  A click on a node names the clause it stands for, so the
// editor can show that clause's line of the report.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QScrollArea;
class QSvgRenderer;

namespace tolvar::editor {

// The outcome of drawing a graph with `dot`.
struct DotRendering {
  enum Status { Ok, Missing, Failed } status = Failed;
  QByteArray svg;
  QString error;  // what dot said, when it failed
};

// Runs `program` -Tsvg on `dot` (an argument vector, no shell) and waits
// for it.
DotRendering render_dot(const QByteArray& dot, const QString& program = QStringLiteral("dot"));

// A node of a drawn graph: the node's name (its SVG <title>) and its place
// in the picture's own coordinates.
struct SvgNode {
  QString name;
  QRectF bounds;
};

// The nodes of an SVG picture drawn by dot, in the order they are drawn.
std::vector<SvgNode> svg_nodes(const QByteArray& svg, const QSvgRenderer& renderer);

// The clause number of a proof node name ("c12" -> 12); 0 when the name
// is not one of a clause.
int clause_of_node(const QString& name);

// The line (counted from 0) of clause `clause` in the first proof of
// `report`; -1 when the proof has no such line.
int proof_line_of(const QString& report, int clause);

// The view's messages.
QString no_proof_message();
QString dot_missing_message(const QString& program);
QString dot_failed_message(const QString& error);
QString clause_status_text(int clause, int line, const QString& text);

class ProofCanvas;

class ProofView : public QMainWindow {
 public:
  ProofView();
  ~ProofView() override;

  // Shows the picture `svg`; false when it cannot be read as SVG.
  bool show_svg(const QByteArray& svg);
  const std::vector<SvgNode>& nodes() const { return nodes_; }
  // The picture's scale: 1 is its natural size.
  double zoom() const;
  void set_zoom(double zoom);
  void zoom_in();
  void zoom_out();
  // Acts as a click at `point` of the picture's own coordinates: the
  // clause of the node there, if any, goes to on_clause.
  void click_at(QPointF point);
  // A point of the picture's own coordinates on the canvas as shown.
  QPointF picture_to_canvas(QPointF point) const;
  // Shows `text` in the status line.
  void show_status(const QString& text);
  QString status_text() const;

  // Called with the clause number of a clicked node.
  std::function<void(int clause)> on_clause;

  ProofCanvas* canvas;
  QScrollArea* scroll;
  QLabel* status;
  QAction* Zvetsit;
  QAction* Zmensit;
  QAction* Puvodni;

 private:
  std::vector<SvgNode> nodes_;
};

}  // namespace tolvar::editor
