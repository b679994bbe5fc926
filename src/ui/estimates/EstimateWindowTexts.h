#pragma once

// Texts of the estimate editor and the windows it opens, one block per window.
namespace zarbin::estimate_window_texts {

// ---- The editor (TfmEditSMETA) ----

// ---- The line dialog (TfmEditSMETRAB) ----

// ---- Additional calculations: the list and its dialog (TfmEditDOPRASH) ----

// ---- The selection panel ----

// ---- The contract page and its description dialog (TfmEditSMETA_Pok) ----

} // namespace zarbin::estimate_window_texts
