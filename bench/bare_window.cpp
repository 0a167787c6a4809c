// A window of Qt's own widgets shaped like the program's main window, with nothing of the program:
// a menu, a tool bar, two trees and two lists of thirty rows, an editor and a status bar. The main
// window bench starts it beside the program and gFTP, as the least start-up time and idle memory
// that a window of this shape costs on Qt.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* panes = new QSplitter;
    for (int pane = 0; pane < 4; ++pane) {
        auto* tree = new QTreeWidget;
        tree->setHeaderLabels({"Name", "Size", "Modified"});
        for (int row = 0; row < 30; ++row)
            new QTreeWidgetItem(tree, {QStringLiteral("file%1.html").arg(row), "1 KB", "2026-12-13 10:00"});
        panes->addWidget(tree);
    }
    panes->addWidget(new QPlainTextEdit);
    window.setCentralWidget(panes);
    QMenu* menu = window.menuBar()->addMenu("&File");
    for (int item = 0; item < 20; ++item)
        menu->addAction(QStringLiteral("Item %1").arg(item));
    QToolBar* tools = window.addToolBar("Tools");
    for (int button = 0; button < 20; ++button)
        tools->addAction(window.style()->standardIcon(QStyle::StandardPixmap(button)), "Button");
    window.statusBar()->showMessage("Ready");
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
