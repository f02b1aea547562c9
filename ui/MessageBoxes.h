#pragma once

#include <QString>

class QWidget;

// The two message boxes of the game, both modal: each returns once the player has closed it.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // "SUCCESS": the map is complete.
    virtual void showCompletion(QWidget *parent) = 0;
    // "Application Error": a step of the game failed; the text says which and what to do.
    virtual void showReport(QWidget *parent, const QString &message) = 0;
};

// The message boxes as the player sees them.
class QtMessageBoxes : public MessageBoxes {
public:
    void showCompletion(QWidget *parent) override;
    void showReport(QWidget *parent, const QString &message) override;
};

// The completion box's title and text, exactly as the player reads them.
inline constexpr const char *kCompletionTitle = "SUCCESS";
inline constexpr const char *kCompletionText = "CONGRATULATIONS!THE MAP IS COMPLETE!";
inline constexpr const char *kReportTitle = "Application Error";

// The report's text as a message box shows it: its carriage returns, alone or before a line
// feed, become line breaks, so the report reads as four lines.
QString reportDisplayText(const QString &message);
