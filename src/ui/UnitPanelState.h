#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

struct Definitions;
struct UnitRecord;

// A change the user made to one unit's Weight or Limit in its panel: the
// record's value before and after, as stored.
struct UnitValueEdit {
    int unit = 0;       // index into Units
    bool weight = true; // the Weight, else the Limit
    float before = 0;
    float after = 0;
};

// A slider as the panel relies on it: a position from 0 to the maximum, a
// large and small step and a tick spacing. Setting a position outside the
// range is refused and changes nothing; setting the current one runs nothing.
struct SliderState {
    int maximum = 0;
    int largeStep = 0;
    int smallStep = 0;
    int tickSpacing = 0;
    int position = 0;
};

// One unit panel without its widgets: what it shows and its change handling,
// which writes straight into the unit's record. The column keeps one per
// shown unit, whether or not a widget is bound to it at the moment.
class UnitPanelState {
public:
    static const char *const noUnitCaption;    // "Unit Name goes here"
    static const char *const noPictureToolTip; // "Unit Pic (If Available)"

    explicit UnitPanelState(Definitions &defs);

    Definitions &defs() const { return *m_defs; }

    // The panel's own load: text boxes hidden, the value labels from the
    // record of UnitIndex (still 0, so both read "0").
    void Form_Load();

    std::int16_t UnitIndex() const { return m_unitIndex; }
    void setUnitIndex(std::int16_t index) { m_unitIndex = index; }

    // The category view's set-up for a unit: the sliders take the options'
    // scale and the positions nearest the stored values, the labels and text
    // boxes the stored values, an excluded unit its look. Looking at a unit
    // writes nothing: the record and Modified stay as they were.
    void buildFor(std::int16_t index);
    // The same with the user's decimal separator as looked up by the caller
    // (once for a whole column).
    void buildFor(std::int16_t index, QChar decimalSeparator);
    // The record shown; index 0 (or one past the table) reads an empty one.
    const UnitRecord &unit() const;

    // Slider positions as the design's slider takes them: false when the
    // position is out of range or unchanged; otherwise the change handling
    // ran.
    bool setPriorityPosition(int position);
    bool setNumbersPosition(int position);
    // A value rounded to a whole position (a half to even), kept far from
    // undefined conversions for huge or non-finite values (NaN gives -1).
    static int toPosition(double value);

    // The change handling of each slider.
    void sldPriority_Change();
    void sldNumbers_Change();

    // Activation and deactivation of the panel (focus in and out).
    void Form_Activate();
    void Form_Deactivate();

    // Shows the record's stored Weight (or Limit) again after it was set
    // from outside the panel (undo, redo). The slider goes to the nearest
    // position it can show without its change handling, so the record keeps
    // the value exactly; the text box drops what was typed.
    void showStored(bool weight);

    // The panel's own slider keys (Qt key codes); true when the key is one
    // of the panel's. The step stays within 0 to the maximum.
    bool sldPriority_KeyDown(int key);
    bool sldNumbers_KeyDown(int key);

    // Commits of the text boxes. viaEnter: Enter (the Limit's fraction is cut
    // off) rather than leaving the box (rounded). Returns true when the
    // focus is to move to the slider (Enter with a number).
    bool txtWeight_Commit(bool viaEnter);
    bool txtLimit_Commit(bool viaEnter);

    // The manual edit of the Weight label: the answer of the input box. A
    // number becomes the Weight (0.01 steps, 0 to WeightMax) through the
    // slider; anything else changes nothing. Returns true when it applied.
    bool applyManualWeight(const QString &answer);
    // The input box's prompt.
    QString manualEditPrompt() const;

    // What the widgets show.
    SliderState sldPriority;
    SliderState sldNumbers;
    QByteArray unitNameText;                       // the caption: the unit's name (Windows-1252)
    QByteArray lblWeight = QByteArrayLiteral("0"); // caption
    QByteArray lblLimit = QByteArrayLiteral("0");  // caption
    QByteArray txtWeight;                          // text
    QByteArray txtLimit;                           // text
    bool txtWeightEdited = false;                  // typed into since the last commit
    bool txtLimitEdited = false;
    QByteArray imgUnitToolTip; // Windows-1252 like every record text
    QImage picture;            // a picture given as such, or null
    QString pictureFile;       // else the PCX file that holds it, decoded when shown
    // The picture to show: picture, or pictureFile decoded (null when none).
    QImage pictureImage() const;
    bool active = false;       // drawn in the active colours
    bool boldValues = true;    // lblWeight, lblLimit (bold by design)
    bool boldCaptions = false; // lblPriority, lblNumbers
    bool textBoxesVisible = true;
    bool valuesVisible = true; // the four labels and both sliders
    bool excludedLook = false; // lblExclude shown
    bool hidden = false;       // hidden itself: it never got a unit
    bool shown = false;        // shown by the column

    // Place in the column, in twips (the column owns these).
    int top = 0;
    int height = 1365;
    int width = 0;

    // Design maxima of the sliders, which hold until the panel is built for
    // a unit.
    static constexpr int initialPriorityMaximum = 1000;
    static constexpr int initialNumbersMaximum = 50;

private:
    void setMaximaFromOptions();
    // The stored values on show: sliders at the nearest position within
    // their range, without the change handling; labels, text boxes and the
    // excluded look from the record.
    void showRecord();
    void showRecord(QChar decimalSeparator);
    UnitRecord *mutableUnit();
    bool commitPosition(bool priority, int position, bool typed);

    Definitions *m_defs;
    std::int16_t m_unitIndex = 0;
};
