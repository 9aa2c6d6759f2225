/*
 * Holds what one unit panel shows and turns slider moves, keys and typed text into writes to the
 * unit's record. A user's change ends in sldPriority_Change or sldNumbers_Change, which store the
 * value, set Modified if it differs, and refresh the label and text box. In the other direction,
 * showRecord and showStored set positions straight from the record without that handling, so a
 * value the slider cannot represent survives being shown. Priority positions are hundredths of the
 * Weight; the other slider's positions are whole Limits.
 */
#include "ui/UnitPanelState.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/TextRules.h"
#include "imaging/PcxDecoder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

const char *const UnitPanelState::noUnitCaption =
    QT_TRANSLATE_NOOP("UnitPanel", "Unit Name goes here");
const char *const UnitPanelState::noPictureToolTip =
    QT_TRANSLATE_NOOP("UnitPanel", "Unit Pic (If Available)");

namespace {

int toPosition(double value)
{
    return UnitPanelState::toPosition(value);
}

} // namespace

int UnitPanelState::toPosition(double value)
{
    if (std::isnan(value))
        return -1;
    // The limits are checked on the rounded double because converting one outside int's range is
    // undefined. Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const double r = roundHalfEven(value);
    if (r > double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r < double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

namespace {

int roundedInt(double value)
{
    return toPosition(value);
}

// A typed number: "." or "," as the mark whatever the locale, and "5." as 5
// since a user ending on the mark means the whole number.
bool readNumber(const QByteArray &text, double *value)
{
    const QByteArray trimmed = text.trimmed();
    if (typedNumber(trimmed, value))
        return true;
    // "5." is tried again as "5.0". The size test keeps a lone mark from being completed to ".0"
    // and read as zero.
    if (trimmed.size() > 1 && (trimmed.endsWith('.') || trimmed.endsWith(',')))
        return typedNumber(trimmed + "0", value);
    return false;
}

const UnitRecord &emptyRecord()
{
    static const UnitRecord empty;
    return empty;
}

} // namespace

UnitPanelState::UnitPanelState(Definitions &defs) : m_defs(&defs)
{
    sldPriority.maximum = initialPriorityMaximum;
    sldPriority.largeStep = 1;
    sldPriority.smallStep = 0;
    sldPriority.tickSpacing = 100;
    sldNumbers.maximum = initialNumbersMaximum;
    sldNumbers.largeStep = 5;
    sldNumbers.smallStep = 0;
    sldNumbers.tickSpacing = 5;
    // Shared with the constants, so a column of thousands of panels copies
    // no text here.
    unitNameText = QByteArray::fromRawData(noUnitCaption, qsizetype(std::strlen(noUnitCaption)));
    imgUnitToolTip = QByteArray(noPictureToolTip);
}

const UnitRecord &UnitPanelState::unit() const
{
    // Slot 0 counts as no unit: with 5 entries, indexes 1 to 4 are valid. The sign is tested
    // before the cast, which would turn a negative index into a huge one.
    if (m_unitIndex >= 1 && std::size_t(m_unitIndex) < m_defs->Units.size())
        return m_defs->Units[std::size_t(m_unitIndex)];
    return emptyRecord();
}

UnitRecord *UnitPanelState::mutableUnit()
{
    // Null for exactly the indexes where unit() gives the shared empty record, so no write can
    // land in that record.
    if (m_unitIndex >= 1 && std::size_t(m_unitIndex) < m_defs->Units.size())
        return &m_defs->Units[std::size_t(m_unitIndex)];
    return nullptr;
}

QImage UnitPanelState::pictureImage() const
{
    // A picture given directly wins over the file. The decoded image is not kept here, so each
    // call with only a file reads it again.
    if (!picture.isNull() || pictureFile.isEmpty())
        return picture;
    return readPcx(pictureFile).image;
}

void UnitPanelState::Form_Load()
{
    textBoxesVisible = false;
    lblLimit = numberText(unit().Limit);
    lblWeight = numberText(unit().Weight);
}

// Modified only when the record's value really changed: showing a unit's
// stored value changes nothing a save would write.
void UnitPanelState::sldPriority_Change()
{
    if (UnitRecord *u = mutableUnit()) {
        // Position 123 becomes 1.23, divided as double and then narrowed. commitPosition compares
        // with the same expression, so the two must stay alike or equal values would look
        // different.
        const float weight = float(double(sldPriority.position) / 100.0);
        if (weight != u->Weight)
            m_defs->Modified = true;
        u->Weight = weight;
    }
    lblWeight = numberText(unit().Weight);
    txtWeight = lblWeight;
}

void UnitPanelState::sldNumbers_Change()
{
    if (UnitRecord *u = mutableUnit()) {
        const float limit = float(sldNumbers.position);
        if (limit != u->Limit)
            m_defs->Modified = true;
        u->Limit = limit;
    }
    lblLimit = numberText(unit().Limit);
    txtLimit = lblLimit;
}

bool UnitPanelState::setPriorityPosition(int position)
{
    if (position < 0 || position > sldPriority.maximum || position == sldPriority.position)
        return false;
    // The position is set first because the change handling reads it to compute the value.
    sldPriority.position = position;
    sldPriority_Change();
    return true;
}

bool UnitPanelState::setNumbersPosition(int position)
{
    if (position < 0 || position > sldNumbers.maximum || position == sldNumbers.position)
        return false;
    sldNumbers.position = position;
    sldNumbers_Change();
    return true;
}

void UnitPanelState::setMaximaFromOptions()
{
    // The change notification is held while the maxima change: a position
    // cut back by a lower maximum writes nothing.
    const int weightMax = std::max(0, int(m_defs->OptionValues[optWeightMax]));
    const int limitMax = std::max(0, int(m_defs->OptionValues[optLimitMax]));
    // A Weight maximum of 10 gives maximum 1000, large step 1, small step 0 (0.1 rounded) and
    // ticks every 100. A Limit maximum of 50 gives 50, 5, 0 (0.5 goes to even) and 5.
    sldPriority.maximum = weightMax * 100;
    sldPriority.largeStep = roundedInt(weightMax / 10.0);
    sldPriority.smallStep = roundedInt(sldPriority.largeStep / 10.0);
    sldPriority.tickSpacing = roundedInt(weightMax * 100 / 10.0);
    sldNumbers.maximum = limitMax;
    sldNumbers.largeStep = roundedInt(limitMax / 10.0);
    sldNumbers.smallStep = roundedInt(sldNumbers.largeStep / 10.0);
    sldNumbers.tickSpacing = roundedInt(limitMax / 10.0);
    sldPriority.position = std::min(sldPriority.position, sldPriority.maximum);
    sldNumbers.position = std::min(sldNumbers.position, sldNumbers.maximum);
}

namespace {

// The position nearest a stored value that the slider can show: a value
// between its steps or beyond its ends stays in the record as it is.
int nearestPosition(const SliderState &slider, double wanted)
{
    // With a maximum of 1000, a stored Weight of 12.5 asks for 1250 and shows at 1000; NaN arrives
    // as -1 and shows at 0. The inner max keeps the clamp's bounds in order.
    return std::clamp(toPosition(wanted), 0, std::max(0, slider.maximum));
}

} // namespace

void UnitPanelState::showRecord()
{
    showRecord(userDecimalSeparator());
}

void UnitPanelState::showRecord(QChar decimalSeparator)
{
    const UnitRecord &u = unit();
    // The maxima come first, since the nearest positions below are limited by them.
    setMaximaFromOptions();
    sldPriority.position = nearestPosition(sldPriority, double(u.Weight * 100.0f));
    sldNumbers.position = nearestPosition(sldNumbers, double(u.Limit));
    lblLimit = numberText(u.Limit, decimalSeparator);
    lblWeight = numberText(u.Weight, decimalSeparator);
    txtWeight = lblWeight;
    txtLimit = lblLimit;
    valuesVisible = u.Include;
    excludedLook = !u.Include;
    // Only hides the boxes; showing them is left to Form_Activate, so building a panel for an
    // included unit does not open them.
    if (!u.Include)
        textBoxesVisible = false;
}

void UnitPanelState::buildFor(std::int16_t index)
{
    m_unitIndex = index;
    showRecord();
}

void UnitPanelState::buildFor(std::int16_t index, QChar decimalSeparator)
{
    m_unitIndex = index;
    showRecord(decimalSeparator);
}

void UnitPanelState::Form_Activate()
{
    // The caption must have been replaced before activation: a panel still carrying the
    // placeholder hides itself and never becomes active.
    if (unitNameText == noUnitCaption) {
        hidden = true;
        return;
    }
    active = true;
    showRecord();
    // An excluded unit still becomes active, but gets no text boxes, tooltip or bold text.
    if (!unit().Include)
        return;
    textBoxesVisible = true;
    imgUnitToolTip = unit().Name + " - " + unit().Description;
    boldValues = true;
    boldCaptions = true;
}

void UnitPanelState::Form_Deactivate()
{
    // Text still in the boxes is neither committed nor dropped here, so a commit has to be made
    // separately.
    textBoxesVisible = false;
    active = false;
    boldValues = false;
    boldCaptions = false;
}

void UnitPanelState::showStored(bool weight)
{
    const UnitRecord &u = unit();
    if (weight) {
        sldPriority.position = nearestPosition(sldPriority, double(u.Weight * 100.0f));
        lblWeight = numberText(u.Weight);
        txtWeight = lblWeight;
        // Without this reset, the next commit would take the refreshed text for a typed value and
        // might round the record to a slider step.
        txtWeightEdited = false;
    } else {
        sldNumbers.position = nearestPosition(sldNumbers, double(u.Limit));
        lblLimit = numberText(u.Limit);
        txtLimit = lblLimit;
        txtLimitEdited = false;
    }
}

namespace {

// The panel's own steps; 0 for a key that is not one of them.
int keyStep(int key, bool priority)
{
    // These steps are fixed and independent of the slider's largeStep and smallStep. Page Up on
    // the priority slider takes 200 to 301, a Weight of 2 to 3.01.
    switch (key) {
    case Qt::Key_Left:
        return -1;
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
        return 10;
    case Qt::Key_Down:
        return -10;
    case Qt::Key_PageUp:
        return priority ? 101 : 10;
    case Qt::Key_PageDown:
        return priority ? -101 : -10;
    default:
        return 0;
    }
}

// New position for a key, kept within 0 to the maximum; -1 for no key of
// the panel's.
int steppedPosition(const SliderState &slider, int key, bool priority)
{
    if (key == Qt::Key_Home)
        return 0;
    if (key == Qt::Key_End)
        return slider.maximum;
    const int step = keyStep(key, priority);
    if (step == 0)
        return -1;
    // Clamping keeps a real step from ever giving -1, the mark for a foreign key: 950 plus 101
    // stops at a maximum of 1000.
    return std::clamp(slider.position + step, 0, std::max(0, slider.maximum));
}

} // namespace

bool UnitPanelState::sldPriority_KeyDown(int key)
{
    const int to = steppedPosition(sldPriority, key, true);
    if (to < 0)
        return false;
    // The result is ignored on purpose: a key pressed at the end of the range moves nothing but
    // still counts as taken.
    setPriorityPosition(to);
    return true;
}

bool UnitPanelState::sldNumbers_KeyDown(int key)
{
    const int to = steppedPosition(sldNumbers, key, false);
    if (to < 0)
        return false;
    setNumbersPosition(to);
    return true;
}

bool UnitPanelState::commitPosition(bool priority, int position, bool typed)
{
    SliderState &slider = priority ? sldPriority : sldNumbers;
    if (position < 0 || position > slider.maximum)
        return false;
    // Merely passing through the box changes nothing: the stored value it
    // shows may round to another position than the slider's (1.225 as text
    // is 123, as a float 122).
    if (!typed)
        return false;
    if (position != slider.position)
        return priority ? setPriorityPosition(position) : setNumbersPosition(position);
    // Same position, but the record holds a value the slider could not show
    // (above its maximum, or between its steps): the value typed wins.
    const UnitRecord &u = unit();
    // With a maximum of 1000 and a stored Weight of 12.5, the slider sits at 1000. Typing 10 also
    // gives 1000, but 12.5 differs from 10, so the change handling runs and stores 10.
    const bool inStep =
        priority ? u.Weight == float(double(position) / 100.0) : u.Limit == float(position);
    if (inStep)
        return false;
    // Called directly because setPriorityPosition refuses a position equal to the current one.
    if (priority)
        sldPriority_Change();
    else
        sldNumbers_Change();
    return true;
}

bool UnitPanelState::txtWeight_Commit(bool viaEnter)
{
    double number = 0;
    if (!readNumber(txtWeight, &number)) {
        // Nothing to commit: the box shows the stored value again.
        txtWeight = lblWeight;
        txtWeightEdited = false;
        return false;
    }
    // Too large a number is cut to the maximum: with 1000, a typed 12 becomes 10. A negative one
    // is not raised to 0; commitPosition refuses it.
    if (number * 100 > sldPriority.maximum) {
        txtWeight = numberText(float(sldPriority.maximum / 100.0));
        readNumber(txtWeight, &number);
    }
    commitPosition(true, toPosition(number * 100), txtWeightEdited);
    txtWeightEdited = false;
    // After a refused or unchanged commit this puts the stored value back in the box; after a
    // change the label already holds the new one.
    txtWeight = lblWeight;
    return viaEnter;
}

bool UnitPanelState::txtLimit_Commit(bool viaEnter)
{
    double number = 0;
    if (!readNumber(txtLimit, &number)) {
        txtLimit = lblLimit;
        txtLimitEdited = false;
        return false;
    }
    if (number > sldNumbers.maximum) {
        txtLimit = numberText(float(sldNumbers.maximum));
        readNumber(txtLimit, &number);
    }
    int position;
    // Enter turns 7.9 into 7, while leaving the box rounds it to 8.
    if (viaEnter) {
        number = intPart(number);
        txtLimit = numberText(float(number));
        position = toPosition(number);
    } else {
        position = toPosition(number);
    }
    commitPosition(false, position, txtLimitEdited);
    txtLimitEdited = false;
    txtLimit = lblLimit;
    return viaEnter;
}

QString UnitPanelState::manualEditPrompt() const
{
    return QCoreApplication::translate(
               "UnitPanelState", "Please enter a Build Priority for this unit.\r\n\r\n0 to ") +
           fromCp1252(numberText(float(m_defs->OptionValues[optWeightMax])));
}

bool UnitPanelState::applyManualWeight(const QString &answer)
{
    double number = 0;
    if (!readNumber(toCp1252(answer), &number))
        return false;
    // Out-of-range answers are clamped, not refused: with a maximum of 10, an answer of 12 gives
    // 10 and -3 gives 0. The lower of the slider's own maximum and the option's applies, so
    // commitPosition accepts the position.
    const int top =
        std::min(sldPriority.maximum, std::max(0, int(m_defs->OptionValues[optWeightMax])) * 100);
    const int position = std::clamp(toPosition(number * 100), 0, std::max(0, top));
    commitPosition(true, position, true);
    txtWeight = lblWeight;
    return true;
}
