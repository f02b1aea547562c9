#pragma once

#include "board/Feedback.h"

#include <QString>

// The game's message boxes as the player sees them, over the window in front.
class QtMessageBoxes : public MessageBoxes {
public:
    void showCompletion() override;
    void showReport(const QString &message) override;
};

// The completion box's title and text, exactly as the player reads them.
inline constexpr const char *kCompletionTitle = "SUCCESS";
inline constexpr const char *kCompletionText = "CONGRATULATIONS!THE MAP IS COMPLETE!";
inline constexpr const char *kReportTitle = "Application Error";

// The report's text as a message box shows it: its carriage returns, alone or before a line
// feed, become line breaks, so the report reads as four lines.
QString reportDisplayText(const QString &message);
