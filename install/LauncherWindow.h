#pragma once

#include <QString>
#include <QWidget>

class ClickLabel;
class QLabel;

namespace Installer {

class AgreementDialog;

// The launcher: a borderless picture window with four picture buttons (install, the maker's
// web site, the maker's products, exit). It creates the agreement screen Form2 and keeps it.
class LauncherWindow : public QWidget {
    Q_OBJECT
public:
    // `installFolder` is the folder "Изход" opens and Form2 fills; `mediumFolder` is handed to
    // Form2 (empty: the launcher's own folder).
    explicit LauncherWindow(const QString& installFolder, const QString& mediumFolder = QString());

    AgreementDialog* form2() const { return form2_; }

    QLabel* Image1;  // the background
    QLabel* Label2;  // the welcome text
    ClickLabel* Image2;
    ClickLabel* Image3;
    ClickLabel* Image4;
    ClickLabel* Image5;
    ClickLabel* Label1;
    ClickLabel* Label3;
    ClickLabel* Label4;
    ClickLabel* Label5;
    QLabel* P3;  // hidden; the source of the pressed look

    void ImageMouseDown(QLabel* image, Qt::MouseButton button);
    void Image2Click();
    void Label1Click();
    void Image3Click();
    void Label3Click();
    void Image4Click();
    void Label4Click();
    void Image5Click();
    void Label5Click();

signals:
    // "Изход" asks for the end of the run; the program's entry ends the event loop on it.
    void exitRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void press(QLabel* image);

    QString installFolder_;
    AgreementDialog* form2_;
    bool shownBefore_ = false;
};

}  // namespace Installer
