#pragma once

#include <QWidget>

class QToolButton;

// The browser's navigator bar: first record, last record, add a record, delete the record,
// refresh; the buttons share the bar's width evenly.
class RegisterNavigator : public QWidget {
    Q_OBJECT

public:
    explicit RegisterNavigator(QWidget* parent = nullptr);

    QToolButton* firstButton() const { return buttons_[0]; }
    QToolButton* lastButton() const { return buttons_[1]; }
    QToolButton* insertButton() const { return buttons_[2]; }
    QToolButton* deleteButton() const { return buttons_[3]; }
    QToolButton* refreshButton() const { return buttons_[4]; }

signals:
    void firstClicked();
    void lastClicked();
    void insertClicked();
    void deleteClicked();
    void refreshClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* buttons_[5];
};
