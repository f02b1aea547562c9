#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// A failure of one step of a guarded handler, with the description the player reads in the
// error report ("Subscript out of range", "File not found", ...).
class Failure : public std::exception {
public:
    explicit Failure(QString description) : m_description(std::move(description)) {}
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return "Mapvale failure"; }

private:
    QString m_description;
};

// The descriptions of the failures the program itself raises.
namespace failure {
inline const char *const kSubscriptOutOfRange = "Subscript out of range";
inline const char *const kFileNotFound = "File not found";
inline const char *const kPermissionDenied = "Permission denied";
inline const char *const kInvalidPicture = "Invalid picture";
inline const char *const kTypeMismatch = "Type mismatch";
inline const char *const kInputPastEnd = "Input past end of file";
}  // namespace failure

// Shows the "Application Error" box: a warning, one OK button, modal; returns once the
// player has closed it.
class ErrorReport {
public:
    virtual ~ErrorReport() = default;
    virtual void showReport(const QString &message) = 0;
};

// The three handlers that report their failures, each named in the report by its literal.
namespace handler {
inline const char *const kFormLoad = "in Mapvale11/7/2013.Form1.Form_Load ";
inline const char *const kNewGame = "in Mapvale11/7/2013.Form1.cmdNewGame_Click ";
inline const char *const kDragDrop = "in Mapvale11/7/2013.Form1.piccoor_DragDrop ";
}  // namespace handler

// The text of the error report: the description, the handler and the step, and the request
// to send a screenshot. The line breaks are exactly those the desktop version always had.
QString composeReport(const QString &description, const QString &handlerLiteral, int step);

// Lets a test make any numbered step of any guarded handler fail, as if what the step does
// had failed: it is called before each step and throws a Failure to fail it.
using FaultInjector = std::function<void(const QString &handlerLiteral, int step)>;

// Runs the numbered steps of one call of a guarded handler. A step that fails shows one
// report with the handler's literal and the step's number; the handler then goes on with
// the step after it, and nothing done before is undone.
class Guard {
public:
    Guard(ErrorReport &report, QString handlerLiteral, const FaultInjector *inject = nullptr)
        : m_report(report), m_literal(std::move(handlerLiteral)), m_inject(inject)
    {
    }

    // Runs an action step. Answers whether it completed.
    template <typename Action>
    bool step(int number, Action &&action)
    {
        try {
            injectAt(number);
            std::forward<Action>(action)();
            return true;
        } catch (const Failure &f) {
            fail(number, f.description());
        } catch (const std::exception &) {
            fail(number, QString::fromLatin1("Unexpected failure"));
        }
        return false;
    }

    // Runs a test step. A test that fails counts as holding, so the handler goes on with
    // the branch taken when it holds.
    template <typename Test>
    bool test(int number, Test &&predicate)
    {
        bool holds = true;
        step(number, [&] { holds = std::forward<Test>(predicate)(); });
        return holds;
    }

    int reportsShown() const { return m_reports; }

private:
    void injectAt(int number)
    {
        if (m_inject && *m_inject)
            (*m_inject)(m_literal, number);
    }
    void fail(int number, const QString &description)
    {
        ++m_reports;
        m_report.showReport(composeReport(description, m_literal, number));
    }

    ErrorReport &m_report;
    QString m_literal;
    const FaultInjector *m_inject;
    int m_reports = 0;
};
