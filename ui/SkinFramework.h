#pragma once

#include "app/SkinFile.h"

// The program's skin control: the skin file is a Qt style sheet, checked when it is loaded
// and set on the window it is applied to (or on the whole program, when windows opened later
// are to be skinned too).
class SkinFramework : public SkinControl {
public:
    void loadSkin(const QString &path, const QString &section) override;
    qint32 applyOptions() const override { return m_options; }
    void setApplyOptions(qint32 options) override { m_options = options; }
    void setAutoApplyNewWindows(bool on) override { m_newWindows = on; }
    // The program draws only on its user-interface thread: there is nothing to do.
    void setAutoApplyNewThreads(bool) override {}
    void applyWindow(quintptr handle) override;

    const QString &styleSheet() const { return m_sheet; }

private:
    QString m_sheet;
    bool m_loaded = false;
    qint32 m_options = 0;
    bool m_newWindows = false;
};
