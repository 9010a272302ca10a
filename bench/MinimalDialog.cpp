// The floor for a Qt window: the least a Qt Widgets dialog program does to show a dialog. With
// OVRIN_BENCH_EXIT_AT set (to anything), it prints "OVRIN_BENCH <steady clock in ns>" at the end of
// its first paint and ends at once, as ovrin-setup does at the moment the benchmark asks for.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintExit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            m_painted = true;
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("OVRIN_BENCH %lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaintExit exitHook;
    if (!qEnvironmentVariableIsEmpty("OVRIN_BENCH_EXIT_AT")) app.installEventFilter(&exitHook);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A minimal dialog."), &dialog));
    // --chinese: two captions in Chinese, one regular and one bold, as the main window shows them.
    if (app.arguments().contains(QStringLiteral("--chinese"))) {
        layout->addWidget(new QLabel(QStringLiteral("读卡器设置：查找设备，设置格式"), &dialog));
        auto* bold = new QLabel(QStringLiteral("状态：设置成功"), &dialog);
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
        layout->addWidget(bold);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
