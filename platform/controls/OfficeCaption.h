// TMSOfficeCaption: a caption bar in a colour gradient showing three texts: the application's
// name, the form's caption and a company text.
//
// Stands in for the freeware TMSOfficeCaption, which painted the form's title bar. Linux window
// managers draw their own title bars, so this one is a strip at the top of the form's client
// area; the window title carries the same texts (name, caption, company) so the task bar shows them.
#pragma once

#include <QFont>
#include <QWidget>

namespace controls {

class TMSOfficeCaption : public QWidget {
public:
    explicit TMSOfficeCaption(QWidget* parent = nullptr);

    QString AppName() const { return appName_; }
    void SetAppName(const QString& text);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    QString CompanyText() const { return companyText_; }
    void SetCompanyText(const QString& text);
    QFont CompanyFont() const { return companyFont_; }
    void SetCompanyFont(const QFont& font);

    // The title the window gets: name, caption and company text, separated by blanks.
    QString TitleText() const;

    // Height of the bar in pixels.
    static constexpr int kBarHeight = 20;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    QString appName_, caption_, companyText_;
    QFont companyFont_;
};

}  // namespace controls
