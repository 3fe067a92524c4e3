#pragma once

// One row of a table being built; it carries nothing of its own.
class clsRow {
};
