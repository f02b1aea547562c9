/*
 * Shows the completion box and the reports as application-modal Qt message boxes over the active
 * window.
 */
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

QString reportDisplayText(const QString &message)
{
    QString text = message;
    // Pairs are replaced before lone carriage returns, or each pair would become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

namespace {

void showModal(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    // Plain text, so a report is never read as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void QtMessageBoxes::showCompletion()
{
    // The last name placed is on the screen before the box covers the game.
    if (QWidget *window = QApplication::activeWindow())
        window->repaint();
    showModal(QMessageBox::Information, QString::fromLatin1(kCompletionTitle),
              QString::fromLatin1(kCompletionText));
}

void QtMessageBoxes::showReport(const QString &message)
{
    showModal(QMessageBox::Warning, QString::fromLatin1(kReportTitle),
              reportDisplayText(message));
}
