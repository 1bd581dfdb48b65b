#pragma once

// How the contacts of a campaign distribution are forwarded: to the
// operator, to the salesman or to both. The ordinals travel to the server.
enum class TTipoEncaminhamento { Operador = 0, Vendedor = 1, Ambos = 2 };

// Who takes precedence when a contact is forwarded: the last user who
// served the customer, or the salesman registered with the customer. The
// ordinals travel to the server.
enum class TPrioridadeEncaminhamento { UltimoUsuario = 0, VendedorCadastroCliente = 1 };
