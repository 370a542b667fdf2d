#pragma once
// The company a new installation's database carries until the operator registers
// their own: written by the admin tool's demo data, recognised by the main window's
// company check, which then invites a first operator to replace it.
// Header only: the admin tool reads it without the window libraries.
namespace empresa {

// CNPJ of the template company (12 digits and their two check digits)
inline constexpr char cnpjModelo[] = "45723174000110";

} // namespace empresa
