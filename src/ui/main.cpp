#include "data/Database.h"
#include "data/Startup.h"
#include "common/WidgetPrompts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8("Зарбин"));
    QApplication::setApplicationDisplayName(QString::fromUtf8("Зарбин 1.8"));

    zarbin::WidgetPrompts prompts;
    zarbin::RunValues& values = zarbin::runValues();
    std::unique_ptr<zarbin::Database> db = zarbin::startUp(QApplication::applicationDirPath(), prompts, values);
    if (!db)
        return 1;

    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8("Зарбин - %1").arg(values.OrgName));
    auto* label = new QLabel(QString::fromUtf8("База данных: %1").arg(db->path()));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(900, 600);
    window.show();
    return app.exec();
}
