#pragma once

#include "base/Failure.h"
#include "board/Feedback.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

// The three handlers that report their failures, each named in the report by its literal.
namespace handler {
inline const char *const kFormLoad = "in Mapvale11/7/2013.Form1.Form_Load ";
inline const char *const kNewGame = "in Mapvale11/7/2013.Form1.cmdNewGame_Click ";
inline const char *const kDragDrop = "in Mapvale11/7/2013.Form1.piccoor_DragDrop ";
}  // namespace handler

// The text of the error report: the description, CR LF, the handler and the step, two lone
// CRs, and the request to send a screenshot to the support address.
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
            fail(number, QString::fromLatin1(failure::kUnexpected));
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

    // While it lives, at most `most` more reports are shown; later failures are handled the
    // same way, only without their box.
    class ReportLimit {
    public:
        ReportLimit(Guard &guard, int most) : m_guard(guard)
        {
            m_guard.m_lastReport = m_guard.m_reports + most;
        }
        ~ReportLimit() { m_guard.m_lastReport.reset(); }
        ReportLimit(const ReportLimit &) = delete;
        ReportLimit &operator=(const ReportLimit &) = delete;

    private:
        Guard &m_guard;
    };

private:
    void injectAt(int number)
    {
        if (m_inject && *m_inject)
            (*m_inject)(m_literal, number);
    }
    void fail(int number, const QString &description)
    {
        if (m_lastReport && m_reports >= *m_lastReport)
            return;
        ++m_reports;
        m_report.showReport(composeReport(description, m_literal, number));
    }

    ErrorReport &m_report;
    QString m_literal;
    const FaultInjector *m_inject;
    int m_reports = 0;
    std::optional<int> m_lastReport;
};
