// The window's file error texts in Portuguese.
//
// The run-time library, the file controls and the generator say what failed in English:
// "<operation>: <file>: <system reason>". While the program runs in Portuguese, every box the
// application services show passes through PortugueseFileErrors, which puts those lines (the
// operation and the system's reason) into Portuguese and leaves the file name and every other
// text as they are.
#pragma once

#include "platform/vcl/AppServices.h"

#include <QString>

namespace tavirexo {

// The system's error number as a Portuguese phrase ("Permissão negada").
QString PortugueseSystemError(int error);

// `text` with each file error line in Portuguese; any other line unchanged.
QString PortugueseFileErrors(const QString& text);

// While it lives, the application services in force show file error texts in Portuguese
// whenever `portuguese` says so at the moment of showing. Scoped: nests like ScopedAppServices.
class TPortugueseFileErrorServices : public vcl::AppServices {
public:
    explicit TPortugueseFileErrorServices(const int& portuguese);
    ~TPortugueseFileErrorServices() override;
    TPortugueseFileErrorServices(const TPortugueseFileErrorServices&) = delete;
    TPortugueseFileErrorServices& operator=(const TPortugueseFileErrorServices&) = delete;

    int MessageDlg(const QString& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons, int helpContext) override;
    void ShowMessage(const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    void MessageBeep(unsigned type) override;
    vcl::TCursor ScreenCursor() const override;
    void SetScreenCursor(vcl::TCursor cursor) override;
    bool OpenURL(const QString& url) override;
    void ShowException(const QString& text) override;

private:
    QString shown(const QString& text) const;
    const int& portuguese_;
    vcl::AppServices& inner_;
    vcl::ScopedAppServices scope_;
};

}  // namespace tavirexo
