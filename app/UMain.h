#pragma once

#include "core/records/BrowseList.h"

#include <QByteArray>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDialog;
class QFrame;
class QMenu;
class QPushButton;
class TEnterAsTab;
class QLockFile;
class WebPublisher;
struct PublishJob;

// The link button: flat, blue, red under the pointer.
class TTransBtn : public QLabel
{
    Q_OBJECT
public:
    explicit TTransBtn(QWidget* parent = nullptr);
Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void paintColour(const QColor& c);
};

class TfMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfMain(QWidget* parent = nullptr);
    ~TfMain() override;

    // The modal windows the menu opens; an entry whose window is missing stays disabled.
    void setWindows(QDialog* browse, QDialog* table, QDialog* settings);
    void setPlanningWindow(QDialog* planning);
    void setPublishWindow(QDialog* publish);

    // Start-up steps. False when the database did not open and the program is to end.
    bool FormShow();
    void NacitajComboMain();
    void ComboBox1Change(int index);
    void Timer1Timer();
    void FormResize();
    // Asks whether to end; true when the user confirmed.
    bool FormCloseQuery();
    // Whether FormShow ended because the user chose to end (a server left unreached), not a failure.
    bool ukoncenePouzivatelom() const { return m_userEnded; }
    // The status strip's text of where the records live: the file, or user@server/database.
    static QString UmiestnenieUdajov(const class Connection& c);
    // Disables what the login may not change in the active competition (the fixture planning,
    // the import), with the reason as the bubble, and says the login's role in the status strip
    // (UMainPrava.cpp). The server enforces the rights; the window only mirrors them.
    void NastavPrava();
    // Says in the status strip, while the server's connection is lost, that other officers' saves
    // are not shown; the lists are read again once it is back.
    void NastavSledovanie(bool following);

    void Sa1Click();
    void Mu1Click();
    void Zpasy1Click();
    void abuka1Click();
    void Korekcia1Click();
    void Rozpis1Click();
    void Vystupy1Click();
    void Nastavenie2Click();
    void Manul1Click();
    void Koniec1Click();
    void TransBtn1Click();
    // The "Údaje" menu (UMainUdaje.cpp).
    void Zalohovat1Click();
    void Obnovit1Click();
    void Heslo1Click();
    void Import1Click();
    void Export1Click();
    // The web site (UMainWeb.cpp).
    void Web1Click();
    void ZverejnitWeb1Click();
    // Publishes after this copy's own saves, when automatic publishing is on; run by Timer1.
    void SledujUlozenia();

    static QString DenVTyzdni(const QDateTime& d);
    static QString VypisMesiac(const QDateTime& d);
    static QString DateText(const QDateTime& d);
    static QString TimeText(const QDateTime& d);
    // Raises every letter as Slovak does (á to Á, ž to Ž).
    static QString UpperCase(const QString& s);
    // The user guide beside a portable program or where the package puts it; empty when none.
    static QString GuideFile(const QString& programDir);
    // "Manuál": the guide in the browser, or where it lies when no browser starts; without a
    // guide, the manual web page.
    void openGuide(const QString& programDir);
    // Tests: how a document or a web page is handed to the desktop.
    static void setUrlOpener(std::function<bool(const QUrl&)> opener);
    void VytvorIniSubor(const QString& folder);
    QByteArray Decode(const QString& enciphered);

    QFrame* Panel3;
    QLabel* Label4;
    QComboBox* ComboBox1;
    TTransBtn* TransBtn1;
    QFrame* Panel1;
    QLabel* Label2;
    QLabel* Label3;
    QTimer Timer1;
    QAction* Sa1;
    QAction* Mu1;
    QAction* Zpasy1;
    QAction* abuka1;
    QAction* Korekcia1;
    QAction* Rozpis1;
    QAction* Vystupy1;
    QAction* Nastavenie2;
    QAction* Manul1;
    QAction* Koniec1;
    QMenu* Udaje1;
    QAction* Zalohovat1;
    QAction* Obnovit1;
    QAction* Heslo1;
    QAction* Import1;
    QAction* Export1;
    QAction* Web1;
    QAction* ZverejnitWeb1;
    WebPublisher* m_web = nullptr;
    TEnterAsTab* JvEnterAsTab1;
    QLabel* lblUdaje;           // the status strip's permanent note of where the records live
    QLabel* lblPrava = nullptr; // and of the login's role on a server
    QLabel* lblZmeny;           // and, while the server is away, that others' saves are not shown
    QLabel* lblWeb = nullptr;   // and how the last publish of the web site went

    static constexpr const char* kCaption = "   Ligovka   -   verzia 1.1";

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void showBrowse(BrowseList mode);
    // Shows a window of the menu modally and gives the keyboard back to the main window.
    void execWindow(QDialog* window);
    void buildDataMenu();
    void buildWebMenu();
    // The site and where it goes, made when a publish is due; none (and why) when it cannot be.
    std::optional<PublishJob> PripravWeb(QString& why);
    // One program copy publishes at a time: a server advisory lock, or a lock file beside the file.
    bool ZamkniWeb();
    void OdomkniWeb();
    // Connects to the server of the settings; on a failure the user may try again or end.
    bool PripojServer(const QString& server);
    // The "Údaje" entries that only a local file has are disabled on a server, with the reason.
    void NastavUdaje();
    void ZalohujServer();
    QString authorUrl() const;

    QPointer<QDialog> m_browse;
    QPointer<QDialog> m_table;
    QPointer<QDialog> m_settings;
    QPointer<QDialog> m_planning;
    QPointer<QDialog> m_publish;
    QByteArray m_keyText;
    QString m_author;
    bool m_closing = false;
    bool m_userEnded = false;
    std::unique_ptr<QLockFile> m_webLock;
    qint64 m_historia = -1; // the newest row of the history seen
    bool m_webPlainConfirmed = false;
};

extern TfMain* fMain;
