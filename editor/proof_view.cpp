/*
 * Turns a proof's DOT text into a picture whose nodes can be clicked. render_dot pipes the text
 * through an external program and returns SVG; show_svg loads that into the canvas and has
 * svg_nodes collect the name and bounds of each node. A click is converted from widget to picture
 * coordinates, matched against those bounds and passed on as a clause number through on_clause.
 * Bounds are kept in picture coordinates, so they stay valid at every zoom.
 */
#include "proof_view.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QStatusBar>
#include <QStringList>
#include <QSvgRenderer>
#include <QToolBar>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <algorithm>

namespace tolvar::editor {

// Blocks the caller until the program ends or the time is up. Only a failed start sets Missing;
// the later failures leave the initial status and fill in `error`.
DotRendering render_dot(const QByteArray& dot, const QString& program) {
  DotRendering out;
  QProcess process;
  process.start(program, {QStringLiteral("-Tsvg")});
  if (!process.waitForStarted()) {
    out.status = DotRendering::Missing;
    out.error = process.errorString();
    return out;
  }
  process.write(dot);
  // Ends the program's input; without it the program would go on waiting for more text until the
  // timeout.
  process.closeWriteChannel();
  // A proof of a few hundred steps takes dot well under a second.
  if (!process.waitForFinished(60000)) {
    process.kill();
    // Waits for the killed process to end, so that the QProcess is not destroyed while it still
    // runs.
    process.waitForFinished();
    out.error = QStringLiteral("timeout");
    return out;
  }
  out.svg = process.readAllStandardOutput();
  // Success with no output also counts as a failure, as there would be nothing to draw. Partial
  // output is dropped.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || out.svg.isEmpty()) {
    out.error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    out.svg.clear();
    return out;
  }
  out.status = DotRendering::Ok;
  return out;
}

// `renderer` must already have loaded this same `svg`: names are read from the XML, but bounds are
// asked of the renderer by group id.
std::vector<SvgNode> svg_nodes(const QByteArray& svg, const QSvgRenderer& renderer) {
  std::vector<SvgNode> nodes;
  QXmlStreamReader xml(svg);
  QString group;  // the id of the node group being read
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("g")) {
      const auto attributes = xml.attributes();
      // dot gives a node group the class "node" and the node's own
      // classes after it ("node input").
      const QStringList classes = attributes.value(QLatin1String("class")).toString().split(QLatin1Char(' '));
      // A group of another class clears the id, so the titles of edges and of the graph itself are
      // not taken for nodes.
      group = classes.contains(QLatin1String("node")) ? attributes.value(QLatin1String("id")).toString() : QString();
    } else if (xml.name() == QLatin1String("title") && !group.isEmpty()) {
      const QString name = xml.readElementText();
      // Bounds are in the group's own coordinates; dot puts the whole
      // graph under a translated group.
      const QRectF bounds = renderer.transformForElement(group).mapRect(renderer.boundsOnElement(group));
      nodes.push_back({name, bounds});
      // One title per group: a further title before the next node group is ignored.
      group.clear();
    }
  }
  return nodes;
}

// "c12" gives 12. "c", "x12", "c0" and "c1a" give 0, which stands for "no clause".
int clause_of_node(const QString& name) {
  if (name.size() < 2 || name[0] != QLatin1Char('c')) return 0;
  bool ok = false;
  const int number = name.mid(1).toInt(&ok);
  return ok && number > 0 ? number : 0;
}

// Returns a zero-based line index, or -1. Only the first proof in the report is searched, since
// its end line stops the loop.
int proof_line_of(const QString& report, int clause) {
  // The space keeps clause 12 from matching a line that begins with "120".
  const QString head = QString::number(clause) + QLatin1Char(' ');
  const QStringList lines = report.split(QLatin1Char('\n'));
  bool in_proof = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (!in_proof) {
      in_proof = line.startsWith(QLatin1String("---------------- PROOF ----------------"));
    } else if (line.startsWith(QLatin1String("------------ end of proof -------------"))) {
      return -1;
    } else if (line.startsWith(head)) {
      return i;
    }
  }
  return -1;
}

QString no_proof_message() {
  return QString::fromUtf8("Důkaz nelze zobrazit: poslední běh TOLVARu žádný důkaz nenašel !");
}

QString dot_missing_message(const QString& program) {
  return QString::fromUtf8(
             "CHYBA: Nelze spustit program \"%1\" z balíku Graphviz, který graf důkazu kreslí !\n"
             "Nainstalujte balík graphviz.")
      .arg(program);
}

QString dot_failed_message(const QString& error) {
  return QString::fromUtf8("CHYBA: Graf důkazu se nepodařilo nakreslit !\n%1").arg(error);
}

QString clause_status_text(int clause, int line, const QString& text) {
  if (line < 0) return QString::fromUtf8("Klauzule %1 (ve výsledcích nenalezena)").arg(clause);
  return QString::fromUtf8("Klauzule %1, řádek %2 výsledků: %3").arg(clause).arg(line + 1).arg(text);
}

// The picture, painted at the view's scale.
class ProofCanvas : public QWidget {
 public:
  explicit ProofCanvas(ProofView& view) : view_(view) { setBackgroundRole(QPalette::Base); setAutoFillBackground(true); }

  QSvgRenderer renderer;
  double zoom = 1.0;

  // The inverse of to_picture. With a view box of 100 by 50 at the origin and a widget of 200 by
  // 100, the point (10, 10) maps to (20, 20). An empty box gives (0, 0) instead of a division by
  // zero.
  QPointF from_picture(QPointF point) const {
    const QRectF box = renderer.viewBoxF();
    if (box.width() <= 0 || box.height() <= 0) return {};
    return {(point.x() - box.left()) * width() / box.width(), (point.y() - box.top()) * height() / box.height()};
  }
  // The scroll area does not resize the canvas, so it sets its own size. update is needed as well,
  // because a new picture of the same size causes no repaint by itself.
  void fit() { resize(sizeHint()); update(); }
  QSize sizeHint() const override {
    const QSize natural = renderer.isValid() ? renderer.defaultSize() : QSize(0, 0);
    // Adding 0.5 rounds to the nearest pixel: 102 * 1.25 = 127.5 becomes 128.
    return QSize(int(natural.width() * zoom + 0.5), int(natural.height() * zoom + 0.5));
  }
  // A point of the widget in the picture's own coordinates.
  QPointF to_picture(QPointF point) const {
    const QRectF box = renderer.viewBoxF();
    if (width() <= 0 || height() <= 0) return box.topLeft();
    return {box.left() + point.x() * box.width() / width(), box.top() + point.y() * box.height() / height()};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!renderer.isValid()) return;
    QPainter painter(this);
    // The picture is stretched over the whole widget, which is why both conversions scale x and y
    // separately.
    renderer.render(&painter, QRectF(rect()));
  }
  void wheelEvent(QWheelEvent* event) override {
    if (!(event->modifiers() & Qt::ControlModifier)) {
      event->ignore();  // the scroll area scrolls
      return;
    }
    if (event->angleDelta().y() > 0) view_.zoom_in();
    else if (event->angleDelta().y() < 0) view_.zoom_out();
    event->accept();
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) view_.click_at(to_picture(event->position()));
  }

 private:
  ProofView& view_;
};

ProofView::ProofView() {
  setObjectName(QStringLiteral("dukaz"));
  // An open proof window does not keep the application running once its other windows are closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QString::fromUtf8("Důkaz"));
  resize(800, 600);

  canvas = new ProofCanvas(*this);
  canvas->setObjectName(QStringLiteral("graf"));
  scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("posuv"));
  // The scroll area takes ownership of the canvas, which was created without a parent.
  scroll->setWidget(canvas);
  scroll->setWidgetResizable(false);
  scroll->setAlignment(Qt::AlignCenter);
  setCentralWidget(scroll);

  status = new QLabel(this);
  status->setObjectName(QStringLiteral("stav"));
  status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusBar()->addWidget(status, 1);

  QToolBar* tools = addToolBar(QString::fromUtf8("Měřítko"));
  tools->setObjectName(QStringLiteral("meritko"));
  tools->setMovable(false);
  Zvetsit = tools->addAction(QString::fromUtf8("Zvětšit (+)"));
  Zvetsit->setObjectName(QStringLiteral("Zvetsit"));
  // "=" is accepted too, because on many keyboards "+" is the same key with Shift.
  Zvetsit->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence::ZoomIn});
  Zmensit = tools->addAction(QString::fromUtf8("Zmenšit (-)"));
  Zmensit->setObjectName(QStringLiteral("Zmensit"));
  Zmensit->setShortcuts({QKeySequence(Qt::Key_Minus), QKeySequence::ZoomOut});
  Puvodni = tools->addAction(QString::fromUtf8("Původní velikost"));
  Puvodni->setObjectName(QStringLiteral("Puvodni"));
  Puvodni->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  connect(Zvetsit, &QAction::triggered, this, [this] { zoom_in(); });
  connect(Zmensit, &QAction::triggered, this, [this] { zoom_out(); });
  connect(Puvodni, &QAction::triggered, this, [this] { set_zoom(1.0); });
  show_status(QString::fromUtf8("Klepnutím na uzel zobrazíte jeho klauzuli ve výsledcích."));
}

ProofView::~ProofView() = default;

bool ProofView::show_svg(const QByteArray& svg) {
  if (!canvas->renderer.load(svg)) {
    // The old nodes must go with the old picture, or clicks would still find them.
    nodes_.clear();
    canvas->fit();
    return false;
  }
  // Has to follow the load, as the bounds come from the renderer. The zoom is kept from the
  // previous picture.
  nodes_ = svg_nodes(svg, canvas->renderer);
  canvas->fit();
  return true;
}

double ProofView::zoom() const { return canvas->zoom; }

void ProofView::set_zoom(double zoom) {
  // The limits also hold for single steps: zooming in from 7 would give 8.75 and stops at 8, and
  // zooming out from there gives 6.4.
  canvas->zoom = std::clamp(zoom, 0.1, 8.0);
  canvas->fit();
}

void ProofView::zoom_in() { set_zoom(zoom() * 1.25); }
void ProofView::zoom_out() { set_zoom(zoom() / 1.25); }

void ProofView::click_at(QPointF point) {
  // Later nodes are drawn over earlier ones: the last one hit is on top.
  for (auto node = nodes_.rbegin(); node != nodes_.rend(); ++node) {
    if (!node->bounds.contains(point)) continue;
    const int clause = clause_of_node(node->name);
    if (clause > 0 && on_clause) on_clause(clause);
    // The topmost node takes the click even if it names no clause; nodes beneath it are not tried.
    return;
  }
}

QPointF ProofView::picture_to_canvas(QPointF point) const { return canvas->from_picture(point); }

void ProofView::show_status(const QString& text) { status->setText(text); }
QString ProofView::status_text() const { return status->text(); }

}  // namespace tolvar::editor
