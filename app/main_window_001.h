#pragma once

#include <QMainWindow>

namespace repquib {

// The main window. Its creation makes the shared data module, so the module exists
// before anything else is created.
class TRepFor001 : public QMainWindow {
    Q_OBJECT
public:
    explicit TRepFor001(QWidget *parent = nullptr);
    ~TRepFor001() override;

private:
    void FormCreate();
};

extern TRepFor001 *RepFor001;

} // namespace repquib
