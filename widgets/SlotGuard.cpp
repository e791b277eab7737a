#include "widgets/SlotGuard.h"

#include "core/util/Error.h"
#include "widgets/Application.h"

#include <exception>

void reportCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const AppError& e) {
            reportError(e.message());
        } catch (const std::exception& e) {
            reportError(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            reportError(QStringLiteral("Neznáma chyba"));
        }
    } catch (...) {
        // The report itself failed (no memory for a box): nothing more can be done here.
    }
}
