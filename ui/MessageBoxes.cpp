#include "ui/MessageBoxes.h"

#include <QMessageBox>

QString reportDisplayText(const QString &message)
{
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

namespace {

void showModal(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void QtMessageBoxes::showCompletion(QWidget *parent)
{
    showModal(parent, QMessageBox::Information, QString::fromLatin1(kCompletionTitle),
              QString::fromLatin1(kCompletionText));
}

void QtMessageBoxes::showReport(QWidget *parent, const QString &message)
{
    showModal(parent, QMessageBox::Warning, QString::fromLatin1(kReportTitle),
              reportDisplayText(message));
}
