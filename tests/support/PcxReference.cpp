/*
 * Turns readPcx's result into a returned image, a message and an error text.
 */
#include "PcxReference.h"

#include "core/Questions.h"
#include "imaging/PcxDecoder.h"

QImage loadPcx(const QString &fileName, Questions *questions, QString *error)
{
    const PcxResult r = readPcx(fileName);
    if (r.status == PcxResult::NoPalette && questions)
        questions->message(pcxNoPaletteMessage(), Questions::Buttons::Ok,
                           Questions::Icon::Exclamation);
    // Assigned on every call, so no older text remains.
    if (error)
        *error = r.error;
    return r.image;
}
