#pragma once

#include "core/ViewSelection.h"

#include <QMainWindow>
#include <memory>
#include <vector>

struct Definitions;
struct Result;
enum class ProfileFormat;
struct ProfileRecord;
class Progress;
class Questions;
class SettingsStore;
class SettingsDialog;
class CategoryView;
class CheckProfileDialog;
class CompareDialog;
class FindUnitDialog;
class UnsavedChanges;
class ViewStatusBar;
class UnitTableWindow;
struct CatalogueSnapshot;
struct CurrentFile;
class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QUndoStack;
class QWidget;

// The main window. Its handlers are spread over files by concern:
//   MainWindow.cpp      menus, layout, header, View/Help dialogs, close event
//   MainWindowFile.cpp  File menu: New, Open, Open Recent, Save, Save As, Quit, View
//                       External, the close question, a dropped file, the title
//   MainWindowEdit.cpp  Edit menu, Randomize and Merge
//   MainWindowCompare.cpp  File > Compare With... and its Take Theirs
//   MainWindowView.cpp  Type and Side menus, refresh (the column is CategoryView's),
//                       the first view, the status bar, what the next run keeps
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Definitions &defs, SettingsStore &settings, Progress &progress, Questions &questions,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    // The column of unit panels of the selected category and side.
    CategoryView &categoryView() { return *m_view; }

    // The user's edits, for Edit > Undo and Redo.
    QUndoStack &undoStack() { return *m_undo; }

    // Initial folder of the file dialogs (LastDir at load).
    QString cdlMainInitDir;

    // The settings dialog, created once and only hidden between uses.
    SettingsDialog &settingsDialog();

    Definitions &defs() { return m_defs; }
    SettingsStore &settings() { return m_settings; }
    Progress &progress() { return m_progress; }
    Questions &questions() { return m_questions; }

    // The side and category on show. Setting it draws the menus' check marks
    // from it and builds its column when it names a category. A "&All" asks
    // first, once in the window's life; a No leaves the view as it was and
    // returns false.
    const ViewSelection &viewSelection() const { return m_selection; }
    bool setViewSelection(const ViewSelection &selection);

    // The view the window opens with, once the load's dialogs are done: the
    // side and category of the last run (Arm when that side is gone), Arm
    // Kbots on a first run, so the work area is never empty at first.
    void showFirstView();
    // The load ends with showFirstView(). A start that asks more of the user
    // first clears it and calls showFirstView() once done.
    bool firstViewAtLoad = true;

    // Layout of the header, work area and column.
    void relayout();

    // The refresh every many-record change ends with: the side command of
    // the selected side item, which builds the selected category again.
    void refreshView();

    // The header label's caption; centres it.
    void setAiName(const QByteArray &caption);

    // A profile to open once the load's Settings dialog has closed (the
    // command line's PROFILE), in the format its suffix names.
    void openAfterLoad(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The menus and their items carry the design's names as object names
    // (mnuFile, mnuFileNew, ..., mnuSideOptionA1, mnuTypes5). The Side menu
    // and the item arrays are kept here: the program adds side items and
    // walks the arrays.
    QMenu *mnuSide = nullptr;
    std::vector<QAction *> mnuSideOptionA; // 1 "Arm", 2 "Core", 3 separator; 0 unused
    std::vector<QAction *> mnuSideOption;  // 0 the hidden template, then one per further side
    std::vector<QAction *> mnuTypes;       // 0 "&All", 1 separator, 2..11 the categories

    // The header strip, the work area and its scroll bar, the status bar.
    QWidget *m_header = nullptr;
    QLabel *lblAIName = nullptr;
    QWidget *m_columnArea = nullptr;
    QScrollBar *m_columnScroll = nullptr;
    ViewStatusBar *m_status = nullptr;

    // MainWindow.cpp: the constructor's parts.
    void createMenus();
    void createFileMenu();
    void createEditMenu();
    void createViewMenu();
    void createSideMenu();
    void createTypeMenu();
    void createHelpMenu();
    void createWorkArea();
    void createHeader(QWidget *central);
    void createScrollBar(QWidget *central);

    // Scroll bar change and drag: moves the column (m_columnArea's top = -value).
    void Vscroll1_Change(int value);

    // Connects mnuSideOption(index) to mnuSideOption_Click(index); the click
    // leaves the check mark to the handler. For side items added at run time.
    void connectSideOption(int index);

    // MainWindow.cpp
    void mnuViewOptions_Click();
    void mnuViewIncludes_Click();
    void mnuViewSettings_Click();
    // View > Table: every unit in one table, made on first use.
    void mnuViewTable_Click();
    // View > Build Mix: each side's weight by the save's sections.
    void mnuViewBuildMix_Click();
    void mnuHelpContents_Click();
    void mnuHelpAbout_Click();

    // MainWindowFile.cpp
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    // Open, Open Recent and a dropped file: the close question first.
    void openAfterQuestion(const QString &path, ProfileFormat format);
    // File > Open once the file and its format are chosen.
    void openProfile(const QString &path, ProfileFormat format);
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    // Save in place when the current file takes it, else Save As; true
    // when the profile was written.
    bool saveCurrent();
    // The save dialog, titled after the command; true when written.
    bool saveAs(const QString &title);
    // Writes the profile to path as the game's AI text; true when written.
    bool writeProfile(const QString &path);
    // File > Open Recent: its items from the settings, and one chosen.
    void fillRecentMenu();
    void openRecent(const QString &path, ProfileFormat format);
    // The file's name (or before any, the AI name), [*] for unsaved changes.
    void updateTitle();
    // The findings of the profile last opened, read again now (MainWindow.cpp,
    // with the other windows the menus open).
    void mnuFileCheck_Click();
    void mnuFileExit_Click();
    void mnuViewExternal_Click();
    // The close question; false keeps the window open.
    bool Form_QueryUnload();
    // The close question when there are unsaved changes: Yes saves, No goes
    // on; false stops (Cancel, or a save that did not happen).
    bool offerToSave();

    // MainWindowEdit.cpp
    void mnuViewRandomize_Click();
    // A second profile to read (Merge, Compare With): false when the dialog
    // was cancelled or its filter is unknown (said so); the dialogs' folder
    // follows the file.
    bool chooseOtherProfile(QString *path, ProfileFormat *format);
    void mnuFileMerge_Click();
    void mnuEditFind_Click();

    // MainWindowCompare.cpp
    void mnuFileCompare_Click();

    // MainWindowView.cpp
    void mnuTypes_Click(int index);
    void mnuSideOptionA_Click(int index);
    void mnuSideOption_Click(int index);
    // The side command of either array: selects the item's side and builds
    // the selected category for it.
    void chooseSide(const std::vector<QAction *> &items, int index);
    // Takes a selection without building: Definitions' CurrentSide and
    // CurrentSideIndex follow it, the Side and Type check marks show it.
    void adoptSelection(const ViewSelection &selection);
    // Adds the Side menu items of the further sides (at load).
    void addSideItems();
    // The status bar from the view selection and the column.
    void updateStatusBar();
    // The Type menu index of a category, or ViewSelection::kNoCategory.
    int typeIndexOf(const QString &caption) const;
    // The side item of a side's name (any case), or 0 for none; *mainSide
    // says which array.
    int sideItemOf(const QByteArray &side, bool *mainSide) const;
    // The window's geometry and the view, for the next run (at close); the
    // geometry of the last run back (false on a first run).
    void rememberWindow();
    bool restoreWindow();
    // Scrolls a unit's panel (an index into Units) into view and activates
    // it, building the column of its side and category once when the one
    // shown lacks it; or why it cannot be shown.
    Result showUnit(int unit);

    // MainWindowEdit.cpp: the panels' edits become steps on the undo stack;
    // a change of many units is one step when it changed any unit's values.
    void recordEdits();
    void pushCatalogueStep(const QString &text, const CatalogueSnapshot &before);

    // After a profile was read: Check Profile looks at it from now on, and a
    // note says when a save would drop, change or misread some of it, worked
    // out from what the read recorded.
    void profileOpened(const QString &path, ProfileFormat format, const ProfileRecord &record);

    Definitions &m_defs;
    SettingsStore &m_settings;
    Progress &m_progress;
    Questions &m_questions;
    ViewSelection m_selection;

    std::unique_ptr<CategoryView> m_view;
    FindUnitDialog *m_find = nullptr;   // made on first use, only hidden
    UnitTableWindow *m_table = nullptr; // made on first use, only hidden
    QUndoStack *m_undo = nullptr;
    UnsavedChanges *m_changes = nullptr;
    std::unique_ptr<CurrentFile> m_file;
    QMenu *mnuFileRecent = nullptr;
    // Made on first use, only hidden.
    CompareDialog *m_compare = nullptr;

    // State of the dialogs (MainWindow.cpp).
    struct DialogState;
    std::unique_ptr<DialogState> m_dialogs;
};
